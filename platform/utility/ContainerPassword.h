#pragma once
#include <QString>

namespace platform {

// The password that opens every protected container of the installation (the
// forms and the circulars alike). It is a setting of the installation,
// "YavForm" \ "Installation" \ "ContainerPassword", with the shipped value
// as default. Never log or show it.
QString ContainerPassword();

}  // namespace platform
