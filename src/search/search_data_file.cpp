#include "search/search_data_file.h"

std::optional<QString> searchDataFile(const QString &, const QString &)
{
    return std::nullopt;
}
