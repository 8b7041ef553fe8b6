// The settings file's text: `name = value` lines, whole-line `#` comments,
// blank lines.  Names are those of the long command-line options where
// both exist (scale, scaling, pacing, ...), plus key-ACTION and pad-ACTION
// bindings holding comma-separated lists of key or button names.
//
// A bad line (no "=", an unknown name, a bad value, an unknown key or
// button name) is ignored, so that setting keeps the value it had, and is
// described in one complaint "FILE:LINE: what is wrong; the line is ignored".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HostOptions.h"

namespace vplat {

// Which key and pad-button names exist; the SDL back end knows them.  A
// null check takes every name.
struct BindingNames {
    bool (*isKey)(const std::string& name) = nullptr;
    bool (*isPadButton)(const std::string& name) = nullptr;
};

void ReadSettingsText(std::string_view text, const std::string& path, const BindingNames& names,
                      HostOptions& options, std::vector<std::string>& complaints);

// The value a setting's line holds for `options` ("yes", "Z, Space"), or
// nothing for a name that is not a setting.
std::optional<std::string> SettingShown(std::string_view name, const HostOptions& options);

// `text` (a settings file) with the settings `names` set to their values in
// `options`: a line that sets one is rewritten in place, a name with no
// line is added at the end, and every other line -- comments, blank lines,
// settings this game does not know -- stays as it was.
std::string UpdatedSettingsText(std::string_view text, const HostOptions& options,
                                const std::vector<std::string>& names);

// Every setting at its value in `options`, each with a one-line comment:
// what --write-settings writes, and what ReadSettingsText reads back.
std::string SettingsText(const HostOptions& options);

}  // namespace vplat
