#include "common/language.h"

#include <optional>
#include <vector>
#include "common/language_file.h"

#ifdef _WIN32
#include <windows.h>
#include "common/advanced_registry.h"
#include "runtime/core/app_info.h"
#include "runtime/core/handles.h"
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

// The whole file, or nothing when it is not a readable file of a sensible size.
std::optional<std::string> ReadLanguageFile(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    rt::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
        static_cast<uint64_t>(size.QuadPart) > kMaxLanguageFileBytes)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr))
            return std::nullopt;
        if (got == 0) break;  // the file shrank while we read it
        done += got;
    }
    bytes.resize(done);
    return bytes;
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

int16_t LoadLanguageBytes(std::string_view bytes, LineDecoder decode) {
    bool good = ReadLanguageEntries(bytes, decode, [](int id, std::wstring text) { return SetLangText(id, std::move(text)); });
    return good && LangText(0) == kLanguageHeader ? 0 : 1;
}

#ifdef _WIN32
int16_t LoadLanguage(const std::wstring& path) {
    if (path.empty()) return 1;
    std::optional<std::string> bytes = ReadLanguageFile(path);
    if (!bytes) return 1;
    return LoadLanguageBytes(*bytes, &rt::FromAnsi);
}

void LoadStartupLanguageFrom(const std::wstring& keyPath, const std::wstring& installFolder) {
    AdvancedRegistryCM registry;
    std::wstring name = registry.GetStringValue(keyPath, L"Language").AsString();
    if (name.empty()) {
        name = kDefaultLanguageFile;
        registry.SetStringValue(keyPath, L"Language", name);
    }
    if (!IsBareFileName(name)) return;
    LoadLanguage(installFolder + L"\\Lang\\" + name);
}

void LoadStartupLanguage() { LoadStartupLanguageFrom(kProductKey, rt::ProgramFolder()); }
#endif

}  // namespace common
