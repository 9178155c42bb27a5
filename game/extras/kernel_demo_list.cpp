/*
 * Parses one credit list into timed nodes. Each line is split on blanks and tabs. A lone number
 * resets the base time, and an FG or BG line becomes a show, hide or background node due at the
 * base time plus its own seconds.
 */
#include "game/extras/kernel_demo_list.h"

#include "foundation/str_to_int.h"
#include "foundation/str_util.h"
#include "foundation/string_list.h"

namespace {

constexpr int64_t kMsPerSecond = 1000;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

void ReadCreditList(const void* data, size_t size, std::vector<cKernelDemo::cNode>& nodes)
{
    using cNode = cKernelDemo::cNode;
    cStringList lines;
    if (!lines.Load(data, size)) {
        return;
    }
    // Seconds come as 32-bit numbers; their milliseconds are summed in 64 bits.
    int64_t base = 0;
    for (int i = 0; i < lines.GetCount(); ++i) {
        const cParams tokens(lines.GetLine(i), " \t");
        if (!IsDigit(tokens.Get(0)[0])) {
            continue;
        }
        const int64_t seconds = StrToInt(tokens.Get(0));
        if (tokens.Count() == 1) {
            // The base applies to the following lines only. Example: "60" followed by "5 FG 1"
            // gives a time of 65000.
            base = seconds * kMsPerSecond;
            continue;
        }
        const int64_t time = base + seconds * kMsPerSecond;
        // Entries past the show's limit are dropped, so the stored time always fits in 32 bits.
        if (time > kCreditsLimitMs) {
            continue;
        }
        cNode node;
        node.time = int32_t(time);
        const char* what = tokens.Get(1);
        const char* slot = tokens.Get(2);
        node.slot = StrToInt(slot);
        if (StrEqualNoCase(what, "FG")) {
            // FG without a slot token hides slots 0 to 9; FG with a slot but no name hides that
            // one slot.
            if (!*slot) {
                node.kind = cNode::kHideFirstTen;
            } else if (!*tokens.Get(3)) {
                node.kind = cNode::kHide;
            } else {
                node.kind = cNode::kShow;
                node.name = tokens.Get(3);
                node.fade = StrToInt(tokens.Get(4));
            }
        } else if (StrEqualNoCase(what, "BG") && *slot) {
            node.kind = cNode::kBackground;
            if (*tokens.Get(3)) {
                // Without a name the node keeps an empty file name.
                node.name = StrFormat("end_%s.png", tokens.Get(3));
            }
            node.speed = StrToInt(tokens.Get(4));
            node.fade = StrToInt(tokens.Get(5));
        } else {
            continue;
        }
        nodes.push_back(std::move(node));
    }
}
