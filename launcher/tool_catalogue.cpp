/*
 * Holds the tables of suite programs and turns them into the catalogue pages' controls and click
 * handlers. The Add functions append control specs under the names in the tables, and
 * BindCatalogue attaches its handlers to the same names, so a name has to agree in both. A click
 * passes the executable and argument stored in the table to StartTool. The order in which specs
 * are appended matters, because a later control lies above an earlier one. The tables are static,
 * and the click handlers refer to their entries for the rest of the run.
 */
#include "launcher/tool_catalogue.h"

#include "launcher/design_pictures.h"
#include "launcher/sounds_and_starts.h"
#include "launcher/tool_arguments.h"
#include "launcher_controls/link_label.h"
#include "runtime/forms/intrinsic_controls.h"

namespace launcher {
namespace {

// As OLE colours these run blue, green, red from the high byte down, so 0xFF0000 is pure blue and
// 0x000080 a dark red.
constexpr rt::OleColor kTitleGreen = 0x008000;     // RGB(0, 128, 0)
constexpr rt::OleColor kSubtitleBlue = 0xC78752;   // RGB(82, 135, 199)
constexpr rt::OleColor kDescriptionGrey = 0x404040;
constexpr rt::OleColor kFrameGrey = 0xE0E0E0;
constexpr rt::OleColor kModeBlue = 0xFF0000;       // RGB(0, 0, 255)
constexpr rt::OleColor kModeDarkRed = 0x000080;    // RGB(128, 0, 0)
constexpr rt::OleColor kStartScanBlue = 0xC78752;

// Frame and row link sizes (twips).
constexpr int kFrameLeft = 120, kFrameWidth = 6840, kFrameHeight = 915;
// A row link covers nearly the whole frame, 855 of its 915 in height, so a click beside the text
// can start the program as well.
constexpr int kRowLinkWidth = 6855, kRowLinkHeight = 855;
constexpr int kDescriptionLeft = 1305, kDescriptionWidth = 5595;

// The argument is looked up while the table is built and stored with the link. A link that needs
// another argument than ToolArgument gives must be written out as a CatalogueLink.
CatalogueLink Starts(const wchar_t* name, const wchar_t* executable) {
    return CatalogueLink{name, executable, ToolArgument(executable)};
}

// A negative rowLinkTop means the same top as the row: 1200 with -1 gives 1200, while the row at
// 4280 passes 4320 and keeps it. The defaults are positional, so a row that changes just the
// description height has to repeat -1 and kFrameLeft before it.
CatalogueRow Row(const wchar_t* page, int top, int titleId, int subtitleId, int descriptionId, const wchar_t* icon,
                 const wchar_t* frame, CatalogueLink description, CatalogueLink rowLink, bool rowLinkOnTop,
                 int rowLinkTop = -1, int rowLinkLeft = kFrameLeft, int descriptionHeight = 495) {
    return CatalogueRow{page, top, rowLinkTop < 0 ? top : rowLinkTop, rowLinkLeft, titleId, subtitleId, descriptionId,
                        icon, frame, std::move(description), std::move(rowLink), rowLinkOnTop, descriptionHeight};
}

std::shared_ptr<rt::Font> Tahoma(double size, bool underline = false) {
    return rt::Font::Create(L"Tahoma", size, false, false, underline);
}

// The font goes in twice, as an object and as name, size and underline; both come from the same
// font so that they cannot disagree. ForeColor and OverColor are equal, so what changes under the
// mouse is the underline and not the colour.
rt::StoredSettings LinkSettings(std::shared_ptr<rt::Font> font, rt::OleColor colour, bool wrap) {
    return {{L"BackStyle", 0}, {L"Font", font}, {L"FontName", font->Name()}, {L"FontSize", font->Size()},
            {L"FontUnderline", font->Underline()}, {L"ForeColor", colour}, {L"OverColor", colour},
            {L"OverUnderline", true}, {L"WordWrap", wrap}, {L"MousePointer", 99}, {L"MouseIcon", HandPointer()}};
}

// Positions are offsets from the row's top inside its page: a top of 720 puts the title at 780,
// the icon at 870 and the description at 1080. Icon, title and subtitle take their names from the
// frame, such as Shape1Icon, so frame names must stay unique.
void AddRow(std::vector<rt::ControlSpec>& t, const CatalogueRow& r) {
    const std::wstring page = r.page;
    t.push_back({rt::kImage, std::wstring(r.frame) + L"Icon", {360, r.top + 150, 600, 600}, L"",
                 {{L"Picture", DesignPicture(r.icon)}}, page});
    t.push_back({rt::kLabel, std::wstring(r.frame) + L"Title", {kDescriptionLeft, r.top + 60, 2700, 285},
                 std::to_wstring(r.titleId), {{L"BackStyle", 0}, {L"ForeColor", kTitleGreen}, {L"Font", Tahoma(9.75)}}, page});
    // An id of 0 means no subtitle. In the two spdd rows at 720 and 1800, mode links stand at that
    // place instead.
    if (r.subtitleId)
        t.push_back({rt::kLabel, std::wstring(r.frame) + L"Subtitle", {4080, r.top + 90, 2760, 255},
                     std::to_wstring(r.subtitleId), {{L"BackStyle", 0}, {L"ForeColor", kSubtitleBlue}, {L"Font", Tahoma(8.25)}},
                     page});
    rt::ControlSpec description{launcher_controls::kLinkLabel, r.description.name,
                                {kDescriptionLeft, r.top + 360, kDescriptionWidth, r.descriptionHeight},
                                std::to_wstring(r.descriptionId), LinkSettings(Tahoma(8.25), kDescriptionGrey, true), page};
    rt::StoredSettings rowSettings = LinkSettings(rt::Font::Create(L"MS Sans Serif", 8.25), 0x80000012, false);
    rowSettings.push_back({L"Caption", L""});
    // The row link has no caption and a clear background, so it serves as a click area over the
    // row while the texts below remain visible.
    rt::ControlSpec rowLink{launcher_controls::kLinkLabel, r.rowLink.name,
                            {r.rowLinkLeft, r.rowLinkTop, kRowLinkWidth, kRowLinkHeight}, L"", std::move(rowSettings), page};
    // The later of the two lies above the other.
    if (r.rowLinkOnTop) {
        // Here the row link covers most of the description. This matters in the Corvane row, where
        // the description starts "Corvane 2009.exe" and the row link starts "Cadrew.exe"; in the
        // other rows both links start the same program.
        t.push_back(std::move(description));
        t.push_back(std::move(rowLink));
    } else {
        // Here the description lies on top and the row link is left with the area around it.
        t.push_back(std::move(rowLink));
        t.push_back(std::move(description));
    }
}

}  // namespace

// An executable may appear in more than one row, as Bramlow.exe and Vantry.exe do, so it cannot
// serve as a key; the link and frame names are the unique ones. The page text must equal one of
// the names in AddCataloguePages, otherwise the row gets no controls.
const std::vector<CatalogueRow>& CatalogueRows() {
    static const std::vector<CatalogueRow> rows = {
        Row(L"cleanb", 720, 1421, 1422, 1423, L"ICON_DUNMERE", L"Shape1", Starts(L"LinkLabel1", L"Dunmere.exe"),
            Starts(L"LinkLabel3", L"Dunmere.exe"), true),
        Row(L"cleanb", 1800, 1424, 1425, 1426, L"ICON_CORVANE", L"Shape2", Starts(L"LinkLabel2", L"Corvane 2009.exe"),
            Starts(L"LinkLabel4", L"Cadrew.exe"), true, -1, kFrameLeft, 615),
        Row(L"cleanb", 2880, 1427, 1428, 1429, L"ICON_BRAMLOW", L"Shape3", Starts(L"LinkLabel5", L"Bramlow.exe"),
            Starts(L"LinkLabel6", L"Bramlow.exe"), false),
        Row(L"cleanb", 3960, 1430, 1431, 1432, L"ICON_ESKVALE", L"Shape4", Starts(L"LinkLabel7", L"Eskvale.exe"),
            Starts(L"LinkLabel8", L"Eskvale.exe"), true),
        Row(L"cleanb", 5040, 1434, 1435, 1436, L"ICON_PELLFORD", L"Shape9", Starts(L"LinkLabel17", L"Pellford.exe"),
            Starts(L"LinkLabel18", L"Pellford.exe"), true),
        Row(L"spdd", 720, 1404, 0, 1407, L"ICON_GILDREY", L"Shape6", Starts(L"LinkLabel12", L"Gildrey.exe"),
            Starts(L"LinkLabel15", L"Gildrey.exe"), false, -1, kFrameLeft, 615),
        Row(L"spdd", 1800, 1408, 0, 1411, L"ICON_ROOKHAVEN", L"Shape7", Starts(L"LinkLabel14", L"Rookhaven.exe"),
            Starts(L"LinkLabel16", L"Rookhaven.exe"), false, -1, kFrameLeft, 615),
        Row(L"spdd", 2880, 1412, 1413, 1414, L"ICON_SALTRIM", L"Shape8", Starts(L"LinkLabel11", L"Saltrim.exe"),
            Starts(L"LinkLabel13", L"Saltrim.exe"), true),
        Row(L"spdd", 3960, 1415, 1416, 1417, L"ICON_PIMBURY", L"Shape5", Starts(L"LinkLabel9", L"Pimbury.exe"),
            Starts(L"LinkLabel10", L"Pimbury.exe"), true),
        Row(L"spdd", 5040, 1420, 1419, 1418, L"ICON_UMBERLEE", L"Shape12", Starts(L"LinkLabel26", L"Umberlee.exe"),
            Starts(L"LinkLabel25", L"Umberlee.exe"), false),
        Row(L"Twk", 120, 1437, 1438, 1439, L"ICON_SELWICK", L"Shape10", Starts(L"LinkLabel19", L"Selwick.exe"),
            Starts(L"LinkLabel20", L"Selwick.exe"), false),
        Row(L"Twk", 1200, 1440, 1441, 1442, L"ICON_THORNAM", L"Shape11", Starts(L"LinkLabel21", L"Thornam.exe"),
            Starts(L"LinkLabel22", L"Thornam.exe"), false),
        Row(L"Twk", 2280, 1443, 0, 1444, L"ICON_YARROWBY", L"Shape15", Starts(L"LinkLabel31", L"Yarrowby.exe"),
            Starts(L"LinkLabel32", L"Yarrowby.exe"), false, -1, kFrameLeft, 615),
        Row(L"Twk", 3240, 1445, 1446, 1447, L"ICON_VANTRY", L"Shape13", Starts(L"LinkLabel27", L"Vantry.exe"),
            Starts(L"LinkLabel28", L"Vantry.exe"), false),
        Row(L"Twk", 4280, 1317, 1318, 1319, L"ICON_FARNWICK", L"Shape21", Starts(L"LinkLabel51", L"Farnwick.exe"),
            Starts(L"LinkLabel53", L"Farnwick.exe"), false, 4320),
        Row(L"Twk", 5280, 1448, 1449, 1450, L"ICON_WEXCOMBE", L"Shape14", Starts(L"LinkLabel29", L"Wexcombe.exe"),
            Starts(L"LinkLabel30", L"Wexcombe.exe"), false, -1, 0),
        Row(L"Picture1", 720, 1390, 0, 1389, L"ICON_ZENNICK", L"Shape17", Starts(L"LinkLabel35", L"Zennick.exe"),
            Starts(L"LinkLabel36", L"Zennick.exe"), false, -1, 0),
        Row(L"Picture1", 1800, 1392, 0, 1394, L"ICON_NETCLEAN", L"Shape19", Starts(L"LinkLabel40", L"Bramlow.exe"),
            Starts(L"LinkLabel39", L"Bramlow.exe"), false),
        Row(L"Picture1", 2880, 1395, 1396, 1397, L"ICON_FENLOCK", L"Shape20", Starts(L"LinkLabel41", L"Fenlock.exe"),
            Starts(L"LinkLabel42", L"Fenlock.exe"), false),
        Row(L"Picture1", 3960, 1398, 0, 1400, L"ICON_DISKPRIV", L"Shape16", Starts(L"LinkLabel33", L"Vantry.exe"),
            Starts(L"LinkLabel34", L"Vantry.exe"), false, 4320),
        Row(L"Picture1", 5040, 1401, 1402, 1403, L"ICON_ABBOTLY", L"Shape18", Starts(L"LinkLabel37", L"Abbotly.exe"),
            Starts(L"LinkLabel38", L"Abbotly.exe"), false),
        Row(L"Picture2", 720, 1383, 1384, 1385, L"ICON_DRAVELLE", L"Shape22", Starts(L"LinkLabel45", L"Dravelle.exe"),
            Starts(L"LinkLabel46", L"Dravelle.exe"), false),
        Row(L"Picture2", 1800, 1386, 1387, 1388, L"ICON_GAUGELINE", L"Shape24", Starts(L"LinkLabel49", L"Gaugeline.exe"),
            Starts(L"LinkLabel50", L"Gaugeline.exe"), false),
    };
    return rows;
}

// The Rookhaven link for all services is written out by hand, because Starts would give it the
// optimal argument, as it does for the link before it. The tops are page positions in line with
// their rows' titles: 780 is 720 + 60 and 1860 is 1800 + 60.
const std::vector<ModeLink>& ModeLinks() {
    static const std::vector<ModeLink> links = {
        {Starts(L"Label19", L"Gildrey.exe"), 1405, 4080, 780, 1275, kModeBlue},
        {Starts(L"Label25", L"Oxmarden.exe"), 1406, 5520, 780, 1395, kModeDarkRed},
        {Starts(L"LinkLabel24", L"Rookhaven.exe"), 1409, 4080, 1860, 1635, kModeBlue},
        {CatalogueLink{L"LinkLabel23", L"Rookhaven.exe", kServicesAllArgument}, 1410, 5880, 1860, 1035, kModeDarkRed},
    };
    return links;
}

// The order follows the status rows of the start page: registry, disk, services, shortcuts.
// AddStartPageLinks places the links by index, so swapping two entries would put a link beside the
// wrong row.
const std::vector<CatalogueLink>& StartPageLinks() {
    static const std::vector<CatalogueLink> links = {
        Starts(L"LinkLabel43", L"Cadrew.exe"),
        Starts(L"LinkLabel44", L"Dunmere.exe"),
        Starts(L"LinkLabel47", L"Rookhaven.exe"),
        Starts(L"LinkLabel48", L"Eskvale.exe"),
    };
    return links;
}

// The same five names, in the same order, as the page table in AddCataloguePages; a change to one
// has to be made in the other.
const std::vector<const wchar_t*>& PageNames() {
    static const std::vector<const wchar_t*> pages = {L"cleanb", L"spdd", L"Twk", L"Picture1", L"Picture2"};
    return pages;
}

// Within a page the order is background, decoration, rows, mode links and frames, from bottom to
// top. Moving one of these steps changes what lies above what.
void AddCataloguePages(std::vector<rt::ControlSpec>& t) {
    struct Page {
        const wchar_t* name;
        int width;
        const wchar_t* picture;
        const wchar_t* decoration;
    };
    // A null decoration means that the page has none.
    static const Page pages[] = {
        {L"cleanb", 7215, L"PAGE_CLEAN", L"DECOR_CLEAN"}, {L"spdd", 7215, L"PAGE_SPEED", L"DECOR_SPEED"},
        {L"Twk", 7095, L"PAGE_TWEAK", nullptr}, {L"Picture1", 7095, L"PAGE_PRIVACY", nullptr},
        {L"Picture2", 7095, L"PAGE_HARDWARE", nullptr},
    };
    // Designed below the client area; a tab click moves its page into place.
    int designTop = 8400;
    // The pages are stacked one below the other without overlap: 8400, 14655, 20910, 27165 and
    // 33420. They also start hidden, so nothing of them shows before a page is opened.
    for (const Page& p : pages) {
        t.push_back({rt::kPictureBox, p.name, {3140, designTop, p.width, 6255}, L"",
                     {{L"BorderStyle", 0}, {L"BackColor", 0xFFFFFF}, {L"Picture", DesignPicture(p.picture)}, {L"Visible", false}}});
        designTop += 6255;
        // The decoration lies beneath the lower rows.
        if (p.decoration)
            t.push_back({rt::kImage, std::wstring(p.name) + L"Decoration", {3900, 3660, 3000, 2550}, L"",
                         {{L"Picture", DesignPicture(p.decoration)}}, p.name});
        // The view makes this a comparison of text. Comparing the two pointers would depend on
        // whether equal literals share one address.
        for (const CatalogueRow& r : CatalogueRows())
            if (std::wstring_view(r.page) == p.name) AddRow(t, r);
        // Mode links belong to the spdd page alone, so for the other pages the loop adds nothing.
        // They follow the rows because they must lie above the row links that cover the same area.
        for (const ModeLink& m : ModeLinks()) {
            if (std::wstring_view(p.name) != L"spdd") continue;
            rt::StoredSettings settings = LinkSettings(Tahoma(8.25), m.colour, false);
            t.push_back({launcher_controls::kLinkLabel, m.link.name, {m.left, m.top, m.width, 255},
                         std::to_wstring(m.captionId), std::move(settings), L"spdd"});
        }
        // The frames lie above their rows: an outline only, which never takes the mouse.
        for (const CatalogueRow& r : CatalogueRows())
            if (std::wstring_view(r.page) == p.name)
                t.push_back({rt::kShape, r.frame, {kFrameLeft, r.top, kFrameWidth, kFrameHeight}, L"",
                             {{L"Shape", 4}, {L"BorderColor", kFrameGrey}, {L"BackStyle", 0}, {L"FillStyle", 1},
                              {L"Visible", false}},
                             p.name});
    }
}

// These links name no container page, so they belong to the form itself. The tops are matched by
// index, and a further link needs a further entry here, since the index is not checked.
void AddStartPageLinks(std::vector<rt::ControlSpec>& t) {
    static const int tops[] = {2640, 3840, 5040, 6240};
    for (size_t i = 0; i < StartPageLinks().size(); ++i)
        t.push_back({launcher_controls::kLinkLabel, StartPageLinks()[i].name, {9000, tops[i], 1335, 495}, L"1368",
                     LinkSettings(Tahoma(8.25, true), kStartScanBlue, false)});
}

void BindCatalogue(rt::Form& form) {
    // The handler keeps a reference to the link, so it may be given entries of the static tables
    // but not a temporary.
    auto starts = [&form](const CatalogueLink& link) {
        form.Handle(link.name, L"Click", [&link](rt::Control&, rt::EventArgs&) { StartTool(link.executable, link.argument); });
    };
    for (const CatalogueRow& r : CatalogueRows()) {
        // Both links of a row drive the same frame, since either may be the one under the mouse.
        for (const CatalogueLink* link : {&r.description, &r.rowLink}) {
            starts(*link);
            // Each handler gets its own copy of the frame name and looks the control up when the
            // event comes; a frame that is not found is passed over.
            const std::wstring frame = r.frame;
            form.Handle(link->name, L"MouseMove", [&form, frame](rt::Control&, rt::EventArgs&) {
                if (rt::Control* f = form.FindControl(frame)) f->SetVisible(true);
            });
            // Going from one link of a row to the other may hide the frame for a moment; the next
            // MouseMove shows it again.
            form.Handle(link->name, L"MouseOut", [&form, frame](rt::Control&, rt::EventArgs&) {
                if (rt::Control* f = form.FindControl(frame)) f->SetVisible(false);
            });
        }
    }
    // Mode links have no frame. Both mouse events put the link's own colour back, so blue and dark
    // red stay distinct whether the mouse is over them or not.
    for (const ModeLink& m : ModeLinks()) {
        starts(m.link);
        for (const wchar_t* event : {L"MouseMove", L"MouseOut"})
            form.Handle(m.link.name, event, [colour = m.colour](rt::Control& sender, rt::EventArgs&) {
                sender.SetProperty(L"ForeColor", colour);
            });
    }
    // The start page links need the click alone: they have no frame, and their colour is left to
    // the settings they were created with.
    for (const CatalogueLink& link : StartPageLinks()) starts(link);
}

}  // namespace launcher
