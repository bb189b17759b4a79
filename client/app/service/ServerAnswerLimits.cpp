#include "ServerAnswerLimits.h"

TransportLimits ServerAnswerLimits::transportLimits()
{
    TransportLimits limits;
    limits.maxInflatedBytes = kMaxAnswerBytes;
    return limits;
}
