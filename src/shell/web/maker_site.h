#pragma once
// The maker's web site and e-mail address: the one place that holds them. The pages keep their
// fixed paths on the site. The host is a reserved example name until the project has a site of
// its own; set it here.

#include <string>
#include <string_view>

namespace bx::shell {

inline constexpr std::string_view kMakerHost = "www.blattix.example.org";
inline constexpr std::string_view kMakerEmail = "info@blattix.example.org";

// "https://" + host + path.
inline std::string maker_url(std::string_view path) {
  return "https://" + std::string(kMakerHost) + std::string(path);
}

inline constexpr std::string_view kHomePage = "/home.de.htm";
inline constexpr std::string_view kOrderPage = "/bestell/blx_be_d.htm";
inline constexpr std::string_view kInfoPage = "/h_blxa_d.htm";
inline constexpr std::string_view kFaqPage = "/s_faq_d.htm#blattix";
inline constexpr std::string_view kHistoryPage = "/pdf/hist_blx_d.pdf";

}  // namespace bx::shell
