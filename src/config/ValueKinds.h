#pragma once

class ValueKind;

// The value types' objects, defined beside their families.
namespace ValueKinds {
const ValueKind &text();
const ValueKind &label();
const ValueKind &ccid();
const ValueKind &serialNumber();
const ValueKind &ipAddress();
const ValueKind &interval();
const ValueKind &port();
const ValueKind &word();
const ValueKind &dword();
const ValueKind &volts();
const ValueKind &coordinate();
const ValueKind &adcFactor();
const ValueKind &eventFlags();
const ValueKind &inputs();
} // namespace ValueKinds
