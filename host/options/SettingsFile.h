// The settings file's text: `name = value` lines, whole-line `#` comments,
// blank lines.  Names are those of the long command-line options where
// both exist (scale, scaling, pacing, ...), plus key-ACTION and pad-ACTION
// bindings holding comma-separated lists of key or button names.
//
// A bad line (no "=", an unknown name, a bad value, an unknown key or
// button name) is ignored, so that setting keeps the value it had, and is
// described in one complaint "FILE:LINE: what is wrong; the line is ignored".
#pragma once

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

// Every setting at its value in `options`, each with a one-line comment:
// what --write-settings writes, and what ReadSettingsText reads back.
std::string SettingsText(const HostOptions& options);

}  // namespace vplat
