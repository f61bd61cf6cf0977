// A compact outline of a record tree for test expectations, independent of the
// library's own writer: elements as name(attr=value,...){children}, texts in double
// quotes, CDATA as [..], comments as #..#, processing instructions as ?name(attrs).
#pragma once

#include <string>

#include "xml/xml_record.h"

namespace zorv::testing_support {

// The outline of the record's children (its own name and attributes left out).
std::string outlineChildren(const xml::XmlNodeRecord* record);
// The outline of the record itself.
std::string outline(const xml::XmlNodeRecord* record);

}  // namespace zorv::testing_support
