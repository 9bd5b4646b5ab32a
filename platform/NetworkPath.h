#pragma once
// Stand-in for drive types and UNC names: a path of the form "//host/share" (or "\\host\share")
// or on an NFS/CIFS/SMB mount is a network path.

#include <string>

namespace kerna::platform {

bool IsNetworkPath(const std::string& path);

}  // namespace kerna::platform
