// What the stand-in engine reads out of a served document so that a person looking at
// the window can tell which page it is: its title and its text with the markup taken
// out. No layout and no style: a text reader, not a browser.
#pragma once

#include <string>
#include <string_view>

#include "foundation/text/conversions.h"

namespace zorv::engine_standin {

struct PageText {
    std::wstring title;  // the <title> element's text, blanks collapsed; empty without one
    std::wstring body;   // the text outside tags, scripts, styles and comments, blanks collapsed
};

// The document's bytes as UTF-16: UTF-8 when they are valid UTF-8 (a leading byte-order
// mark dropped), code page 936 otherwise.
std::wstring decodeDocument(ByteView bytes);

// The title and the readable text of an HTML document. Character references (&amp;,
// &lt;, &gt;, &quot;, &apos;, &nbsp;, &#NN; and &#xNN;) are decoded; block elements
// (p, div, br, li, h1 to h6, tr) start a new line.
PageText readPageText(std::wstring_view html);

}  // namespace zorv::engine_standin
