#include "common/language.h"

#include <vector>
#include "common/language_file.h"

#ifdef _WIN32
#include <windows.h>
#include "common/advanced_registry.h"
#include "common/registry_key_path.h"
#include "runtime/core/app_info.h"
#include "runtime/core/device_name.h"
#include "runtime/core/file_bytes.h"
#include "runtime/core/text.h"
#endif

namespace common {
namespace {

std::vector<std::wstring>& Table() {
    static std::vector<std::wstring> table(kLauncherCaptionBound + 1);
    return table;
}

// What one load did: its result, and how many captions (entries other than the header) it stored.
struct Loaded {
    int16_t result = 1;
    size_t captions = 0;
};

Loaded LoadBytesCounting(std::string_view bytes, LineDecoder decode) {
    Loaded loaded;
    const bool good = ReadLanguageEntries(bytes, decode, [&loaded](int id, std::wstring text) {
        if (!SetLangText(id, std::move(text))) return false;
        if (id != 0) ++loaded.captions;
        return true;
    });
    loaded.result = good && LangText(0) == kLanguageHeader ? 0 : 1;
    return loaded;
}

#ifdef _WIN32
const wchar_t kProductKey[] = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor\\Tidewell 6";
const wchar_t kDefaultLanguageFile[] = L"English.lng";

Loaded LoadFile(const std::wstring& path) {
    // A device opened as a file could wait for input that never comes.
    const size_t slash = path.find_last_of(L"\\/");
    if (path.empty() || rt::IsDeviceName(slash == std::wstring::npos ? path : path.substr(slash + 1))) return {};
    std::vector<uint8_t> bytes;
    if (!rt::ReadWholeFile(path, bytes, kMaxLanguageFileBytes)) return {};
    return LoadBytesCounting(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &rt::FromAnsi);
}
#endif

}  // namespace

void ResetCaptionTable(int upperBound) {
    std::vector<std::wstring>& table = Table();
    table.assign(static_cast<size_t>(upperBound < 0 ? 0 : upperBound) + 1, std::wstring());
}

int CaptionTableBound() { return static_cast<int>(Table().size()) - 1; }

bool IsCaptionId(int64_t id) { return id >= 0 && id <= CaptionTableBound(); }

std::wstring LangText(int64_t id) { return IsCaptionId(id) ? Table()[static_cast<size_t>(id)] : std::wstring(); }

bool SetLangText(int64_t id, std::wstring text) {
    if (!IsCaptionId(id)) return false;
    Table()[static_cast<size_t>(id)] = std::move(text);
    return true;
}

int16_t LoadLanguageBytes(std::string_view bytes, LineDecoder decode) { return LoadBytesCounting(bytes, decode).result; }

#ifdef _WIN32
int16_t LoadLanguage(const std::wstring& path) { return LoadFile(path).result; }

void LoadStartupLanguageFrom(const std::wstring& keyPath, const std::wstring& installFolder) {
    AdvancedRegistryCM registry;
    std::wstring name = registry.GetStringValue(keyPath, L"Language").AsString();
    if (name.empty()) {
        name = kDefaultLanguageFile;
        SaveLanguageChoice(keyPath, name);  // not checked: the default loads all the same
    }
    const std::wstring folder = installFolder + L"\\Lang\\";
    if (IsBareFileName(name) && LoadFile(folder + name).captions > 0) return;
    // The choice gives no caption at all (no such file, a device, a file too large, one without
    // entry lines as a file with LF line ends reads): the program starts in the default language,
    // as with no choice; the choice itself stays for when its file is fixed.
    if (::CompareStringOrdinal(name.c_str(), -1, kDefaultLanguageFile, -1, TRUE) != CSTR_EQUAL)
        LoadFile(folder + kDefaultLanguageFile);
}

long SaveLanguageChoice(const std::wstring& keyPath, const std::wstring& fileName) {
    const ParsedKey key = ParseKey(keyPath);
    if (!key.root) return ERROR_INVALID_HANDLE;
    // Made or opened for writing in one call, so a user without the rights is refused here.
    rt::UniqueKey k;
    const LONG made = ::RegCreateKeyExA(key.root, rt::ToAnsi(key.subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        KEY_WRITE, nullptr, k.put(), nullptr);
    if (made != ERROR_SUCCESS) {
        k.release();  // a failed call leaves no handle to close
        return made;
    }
    return SetClassText(k.get(), L"Language", fileName);
}

void LoadStartupLanguage() { LoadStartupLanguageFrom(kProductKey, rt::ProgramFolder()); }
#endif

}  // namespace common
