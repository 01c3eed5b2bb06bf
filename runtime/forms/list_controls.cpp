/*
 * Holds the items and the selection of a combo box and a file list in items_ and listIndex_, and
 * keeps the Windows control as a copy of them. A change made by code goes to these fields first,
 * and FillWindow then rebuilds the window's list from them, so the lists also work before they
 * have a window. A user's choice travels the other way: OnCommand calls SelectionChangedByUser,
 * which reads the selection back. Both directions need the window's indexes to match those of
 * items_, so the styles passed to MakeWindow ask for no sorting.
 */
#include <algorithm>
#include "runtime/forms/intrinsic_controls.h"

namespace rt {

// --- shared list behaviour ---

std::wstring ListControl::List(int32_t index) const {
    // An index out of range, -1 for no selection included, gives an empty string; Text and
    // FileName rely on that.
    return index >= 0 && index < ListCount() ? items_[static_cast<size_t>(index)] : std::wstring();
}

// Returns false for an index out of range; -1 is allowed and clears the selection. Setting the
// current index again succeeds without a Click. Windows sends no notification for a selection set
// by message, so Click is raised here, once listIndex_ holds the value its handler will read.
bool ListControl::SetListIndex(int32_t index) {
    if (index < -1 || index >= ListCount()) return false;
    if (index == listIndex_) return true;
    listIndex_ = index;
    if (Hwnd()) ::SendMessageW(Hwnd(), messages_.setSelection, static_cast<WPARAM>(index), 0);
    Raise(L"Click");
    return true;
}

void ListControl::AddListProperties() {
    auto& p = Properties();
    p.AddChecked(L"ListIndex", [this] { return PropertyValue(listIndex_); },
                 [this](const PropertyValue& v) { return SetListIndex(v.AsLong()); });
    p.Add(L"ListCount", [this] { return PropertyValue(ListCount()); }, nullptr);
}

// Emptying the window's list also drops its selection, so listIndex_ is set again at the end; -1
// leaves nothing selected.
void ListControl::FillWindow() {
    if (!Hwnd()) return;
    ::SendMessageW(Hwnd(), messages_.reset, 0, 0);
    for (auto& item : items_) ::SendMessageW(Hwnd(), messages_.addString, 0, reinterpret_cast<LPARAM>(item.c_str()));
    ::SendMessageW(Hwnd(), messages_.setSelection, static_cast<WPARAM>(listIndex_), 0);
}

void ListControl::SelectionChangedByUser() {
    auto index = static_cast<int32_t>(::SendMessageW(Hwnd(), messages_.getSelection, 0, 0));
    // A notification for the item already selected must not raise a second Click.
    if (index == listIndex_ || index < -1 || index >= ListCount()) return;
    listIndex_ = index;
    Raise(L"Click");
}

// --- combo box ---

ComboBox::ComboBox(Form& form, const ControlSpec& spec)
    : ListControl(form, spec, {CB_ADDSTRING, CB_RESETCONTENT, CB_SETCURSEL, CB_GETCURSEL}) {
    SetBackColor(SystemColor(COLOR_WINDOW));
    SetForeColor(SystemColor(COLOR_WINDOWTEXT));
    AddColorAndFontProperties();
    AddListProperties();
    auto& p = Properties();
    p.Add(L"Style", [this] { return PropertyValue(style_); }, [this](const PropertyValue& v) { style_ = ValueAs<ComboStyle>(v); });
    p.AddChecked(L"Text", [this] { return PropertyValue(Text()); }, [this](const PropertyValue& v) {
        std::wstring t = v.AsString();
        if (style_ != kDropDownList) {
            SetText(std::move(t));
            return true;
        }
        // A drop-down list takes only one of its items.
        auto it = std::find(items_.begin(), items_.end(), t);
        // The comparison is exact, case included. A text that is not among the items returns false
        // and leaves the selection alone; a match goes through SetListIndex and so may raise
        // Click.
        return it != items_.end() && SetListIndex(static_cast<int32_t>(it - items_.begin()));
    });
}

void ComboBox::CreateWindows(HWND parent) {
    DWORD style = WS_TABSTOP | WS_VSCROLL |
                  (style_ == kDropDownList ? CBS_DROPDOWNLIST : style_ == kSimpleCombo ? CBS_SIMPLE : (CBS_DROPDOWN | CBS_AUTOHSCROLL));
    HWND h = MakeWindow(parent, L"COMBOBOX", style, 0, L"", false);
    if (!h) return;
    // The window's height includes the dropped list.
    RECT r = PixelBounds();
    ::SetWindowPos(h, nullptr, 0, 0, r.right - r.left, (r.bottom - r.top) + 160, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    FillWindow();
    // With an item selected, FillWindow has already put its text in the edit field, so text_ is
    // needed only when there is none.
    if (style_ != kDropDownList && listIndex_ < 0) ::SetWindowTextW(h, text_.c_str());
}

void ComboBox::AddItem(std::wstring item, int32_t index) {
    if (index < -1 || index > ListCount()) return;
    if (index == -1) index = ListCount();
    items_.insert(items_.begin() + index, std::move(item));
    // The selection stays on the same item: with item 2 selected, an insertion at 1 moves it to 3.
    // An index of -1 is below any insertion point and stays.
    if (listIndex_ >= index) ++listIndex_;
    FillWindow();
}

void ComboBox::RemoveItem(int32_t index) {
    if (index < 0 || index >= ListCount()) return;
    items_.erase(items_.begin() + index);
    // Removing the selected item leaves no selection; removing one before it shifts the index, so
    // 3 becomes 2 when item 1 goes. Neither raises Click.
    if (listIndex_ == index) listIndex_ = -1;
    else if (listIndex_ > index) --listIndex_;
    FillWindow();
}

void ComboBox::Clear() {
    items_.clear();
    listIndex_ = -1;
    FillWindow();
}

std::wstring ComboBox::Text() const {
    // A drop-down list has no text but its selected item's. The other styles take the selected
    // item only until the window exists; from then on the window's edit field decides.
    if (style_ == kDropDownList || (listIndex_ >= 0 && !Hwnd())) return List(listIndex_);
    return Hwnd() ? WindowText() : text_;
}

void ComboBox::SetText(std::wstring text) {
    // Read before text_ is replaced, since without a window Text may return text_ itself and the
    // change would go unnoticed.
    std::wstring old = Text();
    text_ = std::move(text);
    if (Hwnd()) ::SetWindowTextW(Hwnd(), text_.c_str());
    if (text_ != old) Raise(L"Change");
}

void ComboBox::OnCommand(WORD code) {
    if (code == CBN_SELCHANGE) {
        SelectionChangedByUser();
    } else if (code == CBN_EDITCHANGE) {
        text_ = Text();
        Raise(L"Change");
    }
}

// --- file list ---

FileListBox::FileListBox(Form& form, const ControlSpec& spec)
    : ListControl(form, spec, {LB_ADDSTRING, LB_RESETCONTENT, LB_SETCURSEL, LB_GETCURSEL}) {
    SetBackColor(SystemColor(COLOR_WINDOW));
    SetForeColor(SystemColor(COLOR_WINDOWTEXT));
    wchar_t cwd[MAX_PATH] = L"";
    if (::GetCurrentDirectoryW(MAX_PATH, cwd)) path_ = cwd;
    AddColorAndFontProperties();
    AddListProperties();
    auto& p = Properties();
    p.Add(L"Path", [this] { return PropertyValue(path_); }, [this](const PropertyValue& v) { SetPath(v.AsString()); });
    p.Add(L"Pattern", [this] { return PropertyValue(pattern_); }, [this](const PropertyValue& v) { SetPattern(v.AsString()); });
    p.Add(L"FileName", [this] { return PropertyValue(FileName()); }, nullptr);
}

void FileListBox::CreateWindows(HWND parent) {
    if (MakeWindow(parent, L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, L"", false))
        Refresh();
}

// Trailing separators are dropped while more than three characters remain, so "C:\Data\" becomes
// "C:\Data" but "C:\" keeps the one that makes it a root. The folder is read again even when the
// path is the same; only PathChange depends on a difference.
void FileListBox::SetPath(std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    bool changed = path != path_;
    path_ = std::move(path);
    Refresh();
    if (changed) Raise(L"PathChange");
}

void FileListBox::SetPattern(std::wstring pattern) {
    bool changed = pattern != pattern_;
    pattern_ = std::move(pattern);
    Refresh();
    if (changed) Raise(L"PatternChange");
}

std::wstring FileListBox::FileName() const { return List(listIndex_); }

// Reads the folder anew and clears the selection without raising Click, so a selected file does
// not stay selected even if it is still listed.
void FileListBox::Refresh() {
    items_.clear();
    listIndex_ = -1;
    std::wstring folder = path_;
    // An empty path gets no separator, which would turn the search to the root of the drive; it
    // searches the current directory.
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    // Several patterns may be given, separated by semicolons.
    size_t start = 0;
    // For "*.txt;*.doc" the first turn takes "*.txt" and sets start to 6, the second takes "*.doc"
    // and sets start to 12, past the length of 11, which ends the loop. An empty pattern lists
    // nothing.
    while (start <= pattern_.size()) {
        size_t end = pattern_.find(L';', start);
        std::wstring one = pattern_.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        start = end == std::wstring::npos ? pattern_.size() + 1 : end + 1;
        if (one.empty()) continue;
        WIN32_FIND_DATAW fd;
        UniqueFind find(::FindFirstFileExW((folder + one).c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch, nullptr, 0));
        if (!find) continue;
        do {
            // Folders, hidden and system files are not listed.
            if (fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
            // A file may match several patterns, as with "*.*;*.txt", but is listed once.
            if (std::find(items_.begin(), items_.end(), fd.cFileName) == items_.end()) items_.emplace_back(fd.cFileName);
        } while (::FindNextFileW(find.get(), &fd));
    }
    // Sorting has to come before FillWindow, which gives the window its items in this order.
    std::sort(items_.begin(), items_.end(),
              [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
    FillWindow();
}

void FileListBox::OnCommand(WORD code) {
    if (code == LBN_SELCHANGE) SelectionChangedByUser();
    else if (code == LBN_DBLCLK) Raise(L"DblClick");
}

}  // namespace rt
