#pragma once
// The maker's name, web site and e-mail address: the one place that holds them. The pages keep
// their fixed paths on the site. The host is a reserved example name until the project has a site
// of its own; set it here.

#include <string>
#include <string_view>

namespace bx::shell {

// The maker's firm name with its legal form (ASCII, so the same in CP1252 and UTF-8).
inline constexpr std::string_view kMakerFirm = "Halvorn Mapworks GmbH";
inline constexpr std::string_view kMakerHost = "www.blattix.example.org";
inline constexpr std::string_view kMakerEmail = "info@blattix.example.org";

// "https://" + host + path.
inline std::string maker_url(std::string_view path) {
  return "https://" + std::string(kMakerHost) + std::string(path);
}

// The first footer line of every printout: the maker's firm name and its web address.
inline std::string maker_line() { return std::string(kMakerFirm) + " - " + maker_url(""); }

inline constexpr std::string_view kHomePage = "/home.de.htm";
inline constexpr std::string_view kOrderPage = "/bestell/blx_be_d.htm";
inline constexpr std::string_view kInfoPage = "/h_blxa_d.htm";
inline constexpr std::string_view kFaqPage = "/s_faq_d.htm#blattix";
inline constexpr std::string_view kHistoryPage = "/pdf/hist_blx_d.pdf";
inline constexpr std::string_view kOrvelinPage = "/orvelin/";

}  // namespace bx::shell
