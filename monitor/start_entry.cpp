/*
 * Checks, writes and deletes the current user's start entry. All three resolve the Run key first,
 * so a redirected registry is respected. Writing and deleting do not report the outcome of their
 * own call but read the value back, so the answer is the state actually found.
 */
#include "monitor/start_entry.h"

#include <windows.h>
#include "common/language.h"
#include "common/registry_helpers.h"
#include "monitor/registry_component.h"
#include "monitor/registry_places.h"

namespace monitor {
namespace {

const wchar_t kUserRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kUserRunValue[] = L"Gaugeline";
// The language file may give its own text.
constexpr int kFailedTextId = 1767;
const wchar_t kFailedFallback[] = L"Gaugeline could not change its start-up entry.";

}  // namespace

bool UserStartEntryPresent() {
    RegistryPlace run = ResolvePlace(HKEY_CURRENT_USER, kUserRunKey);
    // A missing value and an empty one both count as no entry.
    return !common::QueryValue(run.hive, run.path, kUserRunValue).AsString().empty();
}

bool WriteUserStartEntry() {
    RegistryPlace run = ResolvePlace(HKEY_CURRENT_USER, kUserRunKey);
    common::SetKeyValue(run.hive, run.path, kUserRunValue, rt::Variant(StartupCommand(L"")), REG_SZ);
    return UserStartEntryPresent();
}

bool DeleteUserStartEntry() {
    RegistryPlace run = ResolvePlace(HKEY_CURRENT_USER, kUserRunKey);
    common::DeleteValue(run.hive, run.path, kUserRunValue);
    return !UserStartEntryPresent();
}

std::wstring StartEntryFailedText() {
    std::wstring text = common::LangText(kFailedTextId);
    // The built-in text steps in when the language lookup gives nothing.
    return text.empty() ? kFailedFallback : text;
}

}  // namespace monitor
