#pragma once
// The Qt boundary of the CP1252 text: the only place where program text becomes a QString.

#include <QString>
#include <string>
#include <string_view>

namespace bx::platform {

QString to_qstring(std::string_view cp1252);
// A character that CP1252 cannot hold becomes '?'.
std::string from_qstring(const QString& text);

}  // namespace bx::platform
