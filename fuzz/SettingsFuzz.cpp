// Arbitrary bytes as the settings file: loading never fails, and settings saved, into a new
// file or into that one, load back the same.
#include "core/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tintaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    IniFile ini = IniFile::FromString(in);
    const Settings s = LoadSettings(ini);

    IniFile fresh;
    SaveSettings(fresh, s);
    if (!(LoadSettings(IniFile::FromString(fresh.ToString())) == s))
        std::abort();

    // Keys not written (Gradient 0, an absent Left or Top) still hold what gave s.
    SaveSettings(ini, s);
    if (!(LoadSettings(IniFile::FromString(ini.ToString())) == s))
        std::abort();
    return 0;
}
