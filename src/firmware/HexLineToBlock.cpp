/*
 * Maps one image line to the sender's action by reading HexRecord's per-field faults. A sound
 * record of any type but 2 becomes a boot block that carries only its data bytes.
 */
#include "HexLineToBlock.h"

#include "HexRecord.h"

#include "link/Commands.h"

namespace {
constexpr quint8 ExtendedSegmentAddress = 2;
}

HexLineResult HexLineToBlock(const QByteArray &line)
{
    using Field = HexRecord::Field;
    using Fault = HexRecord::Fault;
    const HexRecord r = HexRecord::parse(line);
    if (r.endsTransfer())
        return { HexOutcome::Stop, {} };
    if (!r.isRecord())
        return { HexOutcome::Skip, {} };
    // Fields are met in this order; the address is never looked at.
    if (r.fault(Field::Count) != Fault::None || r.fault(Field::Type) != Fault::None)
        return { HexOutcome::Stop, {} };
    if (r.type() == ExtendedSegmentAddress)
        return { HexOutcome::Skip, {} };
    // The data is checked only after the type, so a type 2 record with broken data is still
    // skipped rather than stopping the transfer.
    if (r.fault(Field::Data) != Fault::None)
        return { HexOutcome::Stop, {} };
    return { HexOutcome::Block, Commands::bootBlock(r.data()) };
}
