/*
 * Asks for the icon resource at each call and keeps no copy here.
 */
#include "shell/title/icon.h"

#include "graphics/pictures/picture_source.h"

namespace bx::shell {

QIcon ICOAPP_UI() { return graphics::load_icon_resource("ICOAPP_UI").value_or(QIcon()); }

}  // namespace bx::shell
