#include "common/language.h"

#include <vector>
#include "common/language_file.h"

#ifdef _WIN32
#include <windows.h>
#include "common/advanced_registry.h"
#include "common/registry_key_path.h"
#include "runtime/core/app_info.h"
#include "runtime/core/file_bytes.h"
#include "runtime/core/text.h"
#endif

namespace common {
namespace {

std::vector<std::wstring>& Table() {
    static std::vector<std::wstring> table(kLauncherCaptionBound + 1);
    return table;
}

#ifdef _WIN32
const wchar_t kProductKey[] = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor\\Tidewell 6";
const wchar_t kDefaultLanguageFile[] = L"English.lng";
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

int16_t LoadLanguageBytes(std::string_view bytes, LineDecoder decode) {
    bool good = ReadLanguageEntries(bytes, decode, [](int id, std::wstring text) { return SetLangText(id, std::move(text)); });
    return good && LangText(0) == kLanguageHeader ? 0 : 1;
}

#ifdef _WIN32
int16_t LoadLanguage(const std::wstring& path) {
    if (path.empty()) return 1;
    std::vector<uint8_t> bytes;
    if (!rt::ReadWholeFile(path, bytes, kMaxLanguageFileBytes)) return 1;
    return LoadLanguageBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &rt::FromAnsi);
}

void LoadStartupLanguageFrom(const std::wstring& keyPath, const std::wstring& installFolder) {
    AdvancedRegistryCM registry;
    std::wstring name = registry.GetStringValue(keyPath, L"Language").AsString();
    if (name.empty()) {
        name = kDefaultLanguageFile;
        SaveLanguageChoice(keyPath, name);  // not checked: the default loads all the same
    }
    if (!IsBareFileName(name)) return;
    LoadLanguage(installFolder + L"\\Lang\\" + name);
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
