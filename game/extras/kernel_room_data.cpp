/*
 * Turns the extras rooms' text files into records. Lines splits a buffer into at most limit lines,
 * and each reader builds one record per line. ReadCgPage keeps one slot per line, the replay
 * reader keeps every line, and the view reader drops lines that fail its checks.
 */
#include "game/extras/kernel_room_data.h"

#include "foundation/str_to_int.h"
#include "foundation/str_util.h"
#include "foundation/string_list.h"

#include <algorithm>
#include <climits>

namespace {

constexpr char kBlanks[] = " \t";

// The first lines of a text, at most limit; none for an empty text.
std::vector<std::string> Lines(const void* data, size_t size, int limit = INT_MAX)
{
    std::vector<std::string> out;
    cStringList lines;
    // When Load fails, no lines are taken and every reader returns an empty list.
    if (lines.Load(data, size)) {
        for (int i = 0; i < std::min(lines.GetCount(), limit); ++i) {
            out.emplace_back(lines.GetLine(i));
        }
    }
    return out;
}

}  // namespace

std::vector<cCgSlot> ReadCgPage(const void* data, size_t size)
{
    std::vector<cCgSlot> slots;
    for (std::string tail : Lines(data, size, kCgSlots)) {
        // The slot is added before the line is checked, so a bad line still uses up its slot
        // number and the later slots keep their grid places.
        cCgSlot& slot = slots.emplace_back();
        const std::string head = StrSplit(tail, "=");
        if (head.empty() || tail.empty()) {
            continue;
        }
        slot.head = head;
        const cParams names(tail, kBlanks);
        for (int i = 0; i < names.Count(); ++i) {
            // Empty names, as from two blanks in a row, are skipped.
            if (*names.Get(i)) {
                slot.pictures.push_back(names.Get(i));
            }
        }
    }
    return slots;
}

std::string ReplayScene(const std::string& spot)
{
    const size_t dash = spot.find('-');
    // Only the first "-" counts, and the rest is trimmed: "2- OP " gives "OP".
    return dash == std::string::npos ? std::string() : StrTrim(std::string_view(spot).substr(dash + 1));
}

std::vector<cReplayLine> ReadReplayList(const void* data, size_t size)
{
    std::vector<cReplayLine> entries;
    for (const std::string& line : Lines(data, size)) {
        entries.push_back({line, ReplayScene(line)});
    }
    return entries;
}

std::vector<cViewLine> ReadViewList(const void* data, size_t size)
{
    std::vector<cViewLine> entries;
    for (const std::string& line : Lines(data, size)) {
        const cParams tokens(line, kBlanks);
        cViewLine entry{tokens.Get(0), tokens.Get(1), StrToInt(tokens.Get(2)), StrToInt(tokens.Get(3))};
        // For example, "G abc 3 4" is dropped because list 3 is not below kViewLists.
        if (entry.base.empty() || entry.list < 0 || entry.list >= kViewLists || entry.frames < 1 ||
            entry.frames > kMaxViewFrames) {
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
