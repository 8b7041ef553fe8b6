// The settings file on disk.  See Settings.h.
#include "Settings.h"

#include <cstdio>
#include <vector>

#include "os/FileRead.h"
#include "os/FileStatus.h"
#include "os/FileWrite.h"
#include "HostMessages.h"

namespace vplat {

namespace {

// Carries settings between the disk and HostOptions, while the functions of SettingsFile.h read
// and make the text itself. LoadSettings applies a file to the options it is given and reports bad
// lines without stopping. SaveChangedSettings reads the present file, renews the lines of the
// named settings and replaces it in one step. WriteSettings makes a complete file, and an existing
// one with other contents is first copied under a free name by KeepCopy.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // A slash at the very front is the root folder itself: "/vantorel.ini" gives "/", while
    // "conf/vantorel.ini" gives "conf".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Keeps `bytes` (the file now at `path`) under the first free name of
// PATH.old, PATH.old.1, ...; "" and `keptAs` filled on success.
std::string KeepCopy(const std::string& path, const std::vector<uint8_t>& bytes, std::string& keptAs) {
    char why[512] = "";
    // Tries PATH.old, then PATH.old.1 up to PATH.old.999. CreateNewFile reports a taken name
    // itself, so there is no gap between checking a name and using it. Only a taken name leads to
    // the next try; another failure ends the search with its reason.
    for (int n = 0; n < 1000; ++n) {
        keptAs = path;
        keptAs += ".old";
        if (n > 0) {
            keptAs += '.';
            keptAs += std::to_string(n);
        }
        switch (CreateNewFile(keptAs.c_str(), bytes.data(), bytes.size(), why, sizeof why)) {
            case NewFile::Written: return "";
            case NewFile::NameTaken: continue;
            case NewFile::Failed: return why;
        }
    }
    // `keptAs` still holds the last name tried here, so a caller must look at the returned text
    // before using it.
    return "no free name " + path + ".old.N for a copy of the earlier file";
}

}  // namespace

std::string StandardSettingsPath() {
    const std::string folder = SettingsFolder();
    // No folder must give an empty path rather than "/vantorel.ini": LoadSettings then does
    // nothing, and both writers refuse with a message.
    return folder.empty() ? "" : folder + "/vantorel.ini";
}

// Call this before ApplyCommandLine. Values from the file would otherwise overwrite those of the
// command line, and a relative soundfont given there would be looked for beside the settings file.
void LoadSettings(const std::string& path, bool named, const BindingNames& names, HostOptions& options) {
    if (path.empty()) return;
    const FileContents file = ReadWholeFile(path, FileKind::Settings);
    if (file.status != ReadStatus::Read) {
        if (named || file.status != ReadStatus::Missing)
            std::fprintf(stderr, "vantorel: cannot read the settings %s; using the defaults\n",
                         FailureText(file).c_str());
        return;
    }
    // Set only after a successful read, so after a failed one the field keeps what it held before.
    options.settingsPath = file.fullPath;
    std::vector<std::string> complaints;
    // A view into `file.bytes`, which must stay alive and unchanged while the text is read.
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    ReadSettingsText(text, file.fullPath, names, options, complaints);
    // A relative soundfont is one beside the settings file.
    if (!options.soundFont.empty() && options.soundFont.front() != '/')
        options.soundFont = FolderOf(file.fullPath) + "/" + options.soundFont;
    for (const std::string& complaint : complaints) std::fprintf(stderr, "vantorel: %s\n", complaint.c_str());
    if (!complaints.empty()) {
        char line[64];
        std::snprintf(line, sizeof line, "%zu SETTINGS LINE%s IGNORED (SEE STDERR)", complaints.size(),
                      complaints.size() == 1 ? "" : "S");
        Messages().Post(line);
    }
}

bool SaveChangedSettings(const std::string& path, const HostOptions& options, const std::vector<std::string>& names,
                         std::string& why) {
    if (path.empty()) {
        why = "no home folder is known";
        return false;
    }
    const FileContents old = ReadWholeFile(path, FileKind::Settings);
    // A missing file may go on, but any other failure stops here: the lines to be kept are
    // unknown, and replacing the file would lose them.
    if (old.status != ReadStatus::Read && old.status != ReadStatus::Missing) {
        why = FailureText(old);
        return false;
    }
    if (old.status == ReadStatus::Missing && !MakeFolders(FolderOf(path), why)) return false;
    const std::string_view before(reinterpret_cast<const char*>(old.bytes.data()), old.bytes.size());
    const std::string text = UpdatedSettingsText(before, options, names);
    char failure[512] = "";
    if (!ReplaceFileAtomically(path.c_str(), text.data(), text.size(), failure, sizeof failure)) {
        why = failure;
        return false;
    }
    return true;
}

int WriteSettings(const std::string& path, const HostOptions& options) {
    if (path.empty()) {
        std::fprintf(stderr, "vantorel: no home folder is known; name the file with --settings FILE\n");
        return 1;
    }
    std::string why;
    if (!MakeFolders(FolderOf(path), why)) {
        std::fprintf(stderr, "vantorel: cannot write the settings: %s\n", why.c_str());
        return 1;
    }
    const std::string text = SettingsText(options);
    // Read before anything is written, since these bytes serve both the comparison and the copy.
    const FileContents old = ReadWholeFile(path, FileKind::Settings);
    std::string keptAs;
    if (old.status == ReadStatus::Read) {
        // Equal contents end the work with success and no copy, so repeating --write-settings does
        // not pile up .old files.
        if (std::string_view(reinterpret_cast<const char*>(old.bytes.data()), old.bytes.size()) == text) {
            std::printf("vantorel: %s already holds these settings\n", old.fullPath.c_str());
            return 0;
        }
        // The copy has to exist before the file is replaced. If it fails, `why` is filled and the
        // check below returns with the file untouched.
        why = KeepCopy(path, old.bytes, keptAs);
    } else if (old.status != ReadStatus::Missing) {
        why = "cannot replace " + FailureText(old);
    }
    if (!why.empty()) {
        std::fprintf(stderr, "vantorel: %s; the settings were not written\n", why.c_str());
        return 1;
    }
    // A file that was not there is created without replacing one that
    // appears meanwhile; a file that was there has its copy kept by now.  A
    // link to a file not made yet (a settings folder kept elsewhere) is
    // written through.
    char failure[512] = "";
    if (old.status == ReadStatus::Missing && !IsLink(path)) {
        switch (CreateNewFile(path.c_str(), text.data(), text.size(), failure, sizeof failure)) {
            case NewFile::Written: break;
            case NewFile::NameTaken:
                std::fprintf(stderr, "vantorel: %s appeared while the settings were written; it is left as it is\n",
                             path.c_str());
                return 1;
            case NewFile::Failed:
                std::fprintf(stderr, "vantorel: %s; the settings were not written\n", failure);
                return 1;
        }
    } else if (!ReplaceFileAtomically(path.c_str(), text.data(), text.size(), failure, sizeof failure)) {
        std::fprintf(stderr, "vantorel: %s; the settings were not written\n", failure);
        return 1;
    }
    // Filled only when a copy was made: a failed KeepCopy has already returned above.
    if (!keptAs.empty())
        std::printf("vantorel: wrote the settings to %s (the earlier file is kept as %s)\n", path.c_str(),
                    keptAs.c_str());
    else
        std::printf("vantorel: wrote the settings to %s\n", path.c_str());
    return 0;
}

}  // namespace vplat
