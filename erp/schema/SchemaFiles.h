#pragma once
// The schema scripts compiled into the library (generated from erp/schema/sql at build time).

#include <span>
#include <string_view>

namespace erp::schema {

struct SchemaFile
{
    std::string_view name; // file name, e.g. "nimbo.sql"
    std::string_view text;
};

std::span<const SchemaFile> schemaFiles();

} // namespace erp::schema
