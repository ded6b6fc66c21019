/*
 * Allocates three pages in a row and takes access from the outer two.
 */
#include "testing/GuardedPage.h"

#include "testing/TestMemory.h"

#include <cstring>

GuardedPage::GuardedPage() : size(TestPageSize())
{
    auto* pages = static_cast<std::uint8_t*>(AllocateTestPages(3));
    MakeTestPagesInaccessible(pages, 1);
    MakeTestPagesInaccessible(pages + 2 * size, 1);
    page = pages + size;
}

GuardedPage::~GuardedPage()
{
    // Steps back over the lower guard to the address that was allocated.
    FreeTestPages(page - size, 3);
}

const std::uint8_t* GuardedPage::Place(const std::uint8_t* bytes, std::size_t count) const
{
    std::uint8_t* start = AtEnd(count);
    std::memcpy(start, bytes, count);
    return start;
}
