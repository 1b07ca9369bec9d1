#pragma once

// Who makes Rowquill and where to reach them: shown in the about box and the manual.
namespace rowquill::maker {

inline constexpr char kProduct[] = "Rowquill";
inline constexpr char kVersion[] = "Ver 0.2";
inline constexpr char kName[] = "Rowquill Project";
inline constexpr char kLogo[] = "RQ";
inline constexpr char kWebPage[] = "https://rowquill.example.org/";
inline constexpr char kMail[] = "support@rowquill.example.org";

} // namespace rowquill::maker
