// The sky library's entry point (see design/SkyModule.h).

#include "design/SkyModule.h"

extern "C" __attribute__((visibility("default"))) const SkyStage* trivoluteSkyStage() {
    // The entries fill SkyStage by position, so their order must follow its fields; static keeps
    // the returned pointer valid.
    static const SkyStage stage = {&RingPipeline::instant, &RingPipeline::positions, &RingPipeline::moment,
                                   &RingPipeline::zoneRefusal, &RingPipeline::ttMinusUtc};
    return &stage;
}
