#pragma once
// The bytes of the records a run leaves in the save folder, built from their parts.
#include "game/state_bytes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

const std::string kReadSignature = "ReadData";
const std::string kGlobalSignature = "BaseData";

// The slot file header: signature, a 260 x 195 thumbnail of three bytes a pixel, the title and
// the date, each after its length byte; the save tree follows.
constexpr size_t kThumbnailBytes = 260 * 195 * 3;
const std::string kSlotSignature = "VeskVosk";

// The line the input script logs for the close question (UTF-8).
const std::string kQuitQuestionLine =
    "Vesk! Vosk!\t" + std::string(reinterpret_cast<const char*>(u8"終了しますか？")) + "\n";

// One read-text record entry: the file name, its run count and its runs (first, last).
inline std::string ReadEntry(const std::string& name, const std::vector<std::pair<int32_t, int32_t>>& runs)
{
    std::string entry = state_bytes::Text8(name) + state_bytes::Be32(static_cast<int64_t>(runs.size()));
    for (const auto& [first, last] : runs) {
        entry += state_bytes::Be32(first) + state_bytes::Be32(last);
    }
    return entry;
}
