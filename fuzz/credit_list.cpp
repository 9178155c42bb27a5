#include "game/extras/kernel_demo_layers.h"
#include "game/extras/kernel_demo_list.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes as a credit list; each entry's numbers then drive a layer at the entry's own time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<cKernelDemo::cNode> nodes;
    ReadCreditList(data, size, nodes);
    for (const cKernelDemo::cNode& node : nodes) {
        const uint32_t elapsed = uint32_t(node.time);
        BackgroundOpacity(elapsed, node.fade);
        BackgroundX(elapsed, node.speed, node.slot);
        CreditOpacity(255 - CreditFadeIn(elapsed, node.fade));
    }
    return 0;
}
