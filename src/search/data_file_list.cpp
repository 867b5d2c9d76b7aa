#include "search/data_file_list.h"

std::vector<DataFileEntry> buildDataFileList(const std::vector<SearchCollection> &)
{
    return {};
}
