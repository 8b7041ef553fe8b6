// The one instance of the host's options.
#include "HostOptions.h"

namespace vplat {

HostOptions& Options() {
    static HostOptions options;
    return options;
}

}  // namespace vplat
