// The tool catalogue: the entry rows of the five tool pages, the performance page's mode links and
// the start page's "Start Scan" links; what each link starts, and the handlers that start tools,
// show a row's highlight frame while the pointer is over it and keep a mode link's colour.
#pragma once
#include <string>
#include <vector>
#include "runtime/forms/form.h"

namespace launcher {

// A link of the catalogue and what its click starts.
struct CatalogueLink {
    const wchar_t* name;
    const wchar_t* executable;
    std::wstring argument;
};

// One entry row of a tool page.
struct CatalogueRow {
    const wchar_t* page;
    int top;                      // of the frame, twips within the page
    int rowLinkTop;
    int rowLinkLeft;
    int titleId, subtitleId, descriptionId;  // subtitle 0: none
    const wchar_t* icon;          // built-in picture
    const wchar_t* frame;
    CatalogueLink description;
    CatalogueLink rowLink;
    bool rowLinkOnTop;
    int descriptionHeight;
};

// A small link on a title line that starts a variant of the tool.
struct ModeLink {
    CatalogueLink link;
    int captionId;
    int left, top, width;
    rt::OleColor colour;
};

const std::vector<CatalogueRow>& CatalogueRows();
const std::vector<ModeLink>& ModeLinks();
const std::vector<CatalogueLink>& StartPageLinks();
// The five page containers in tab order.
const std::vector<const wchar_t*>& PageNames();

// Appends the page containers with their rows, frames and mode links (hidden, below the client
// area until a tab shows one) to a control table.
void AddCataloguePages(std::vector<rt::ControlSpec>& table);
// Appends the start page's links, one beside each status row.
void AddStartPageLinks(std::vector<rt::ControlSpec>& table);
// Binds the links' Click, MouseMove and MouseOut handlers on the main window.
void BindCatalogue(rt::Form& form);

}  // namespace launcher
