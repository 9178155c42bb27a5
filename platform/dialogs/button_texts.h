#pragma once

// The buttons the platform names itself, in the Japanese of the game's own texts (UTF-8), so
// every dialog reads the same whatever the user's locale.
namespace platform {

inline constexpr char kButtonOk[] = "OK";
inline constexpr char kButtonCancel[] = "キャンセル";
inline constexpr char kButtonYes[] = "はい";
inline constexpr char kButtonNo[] = "いいえ";

}  // namespace platform
