#pragma once

#include <cstdint>
#include <string>

#include "data/JsonSchema.h"

// Base of the server's paged lists.
class Page {
public:
    Page() = default;
    virtual ~Page() = default;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    std::int32_t page = 0;  // from 1
    std::int32_t per_page = 0;
    std::int32_t pages = 0;
    std::int32_t total_items = 0;

    // A list that reports no pages at all is complete too, so that nothing
    // asks for next pages forever.
    bool IsLastPage() const { return pages <= 0 || page >= pages; }

    virtual std::string ToString() const;
    virtual void Dispose() {}

    static const JsonSchema<Page>& Schema();
};

// A page that takes the next page of its list into itself.
template <typename P>
class IMergable {
public:
    virtual ~IMergable() = default;
    virtual void Merge(const P& next) = 0;
};
