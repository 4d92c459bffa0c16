/*
 * Gives (voltage − OffsetMv) / adc as a float, or nullopt when adc is 0.
 */
#include "AdcCalibration.h"

std::optional<float> AdcCalibration::factor(double voltageMv, int adcMv)
{
    if (adcMv == 0)
        return std::nullopt;
    return static_cast<float>((voltageMv - OffsetMv) / adcMv);
}
