// Reads arbitrary bytes as the collection list file. What was read must write and read back to the
// same lines; a few edits chosen from the input, on names the file holds and on others, must keep
// that true, change only what they say, and never crash.
#include "formats/collection_list_file.h"
#include "formats/text_file_lines.h"

#include <cstdlib>
#include <random>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The writer keeps lines as read where it can; its output must still be that of encoding the
// lines as they read, joined by CR LF, with a mark before a first line that begins with one.
QByteArray encodedWhole(const QStringList &lines)
{
    const QByteArray joined = joinTextFileLines(lines);
    return !lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)) ? "\xEF\xBB\xBF" + joined : joined;
}

void checkRoundTrip(const CollectionListFile &file)
{
    const QStringList lines = file.lines();
    check(file.toBytes() == encodedWhole(lines));
    check(CollectionListFile::fromBytes(file.toBytes()).lines() == lines);
}

QString pick(const QStringList &names, std::minstd_rand &rng)
{
    if (names.isEmpty() || rng() % 4 == 0)
        return rng() % 2 ? QString() : QStringLiteral("Q");
    return names.at(qsizetype(rng() % names.size()));
}

void edit(CollectionListFile &file, std::minstd_rand &rng)
{
    const QStringList groups = file.groups();
    const QString group = pick(groups, rng);
    QStringList names;
    for (const CollectionListEntry &e : file.collectionsOf(group))
        names.append(e.name);
    const QString name = pick(names, rng);
    const qsizetype before = file.lines().size();
    const int position = int(rng() % (before + 2)) - 1;
    switch (rng() % 9) {
    case 0:
        file.add(group, name, QStringLiteral("/f"));
        check(file.lines().size() == before + 1);
        break;
    case 1:
        check(file.renameGroup(group, QStringLiteral("G")) == groups.contains(group));
        check(!file.groups().contains(group) || group == QLatin1String("G"));
        break;
    case 2:
        check(file.renameCollection(group, name, QStringLiteral("n")) == names.contains(name));
        break;
    case 3: {
        const QString toGroup = pick(groups, rng);
        const CollectionListFile::MoveResult result = file.moveCollection(group, name, toGroup);
        check((result == CollectionListFile::MoveResult::NoSuchGroup) == !groups.contains(toGroup));
        if (result != CollectionListFile::MoveResult::NoSuchGroup)
            check((result == CollectionListFile::MoveResult::Moved) == names.contains(name));
        break;
    }
    case 4:
        check(file.deleteCollection(group, name).has_value() == names.contains(name));
        check(file.lines().size() == before - (names.contains(name) ? 1 : 0));
        break;
    case 5:
        check(file.renameAt(position, QStringLiteral("r")) == (position >= 0 && position < before));
        check(file.lines().size() == before);
        break;
    case 6:
        check(file.deleteAt(position).has_value() == (position >= 0 && position < before));
        break;
    case 7: {
        // Every entry of the listing, by what it holds and its order among equal ones, names its line.
        const QList<CollectionListEntry> all = file.allCollections();
        if (position >= 0 && position < all.size()) {
            CollectionListRef ref{all.at(position), 0, CollectionListing::AllLines};
            for (int i = 0; i < position; ++i)
                ref.occurrence += all.at(i) == ref.entry ? 1 : 0;
            check(file.find(ref) == position);
        }
        break;
    }
    default:
        check(file.allCollections().size() == before);
        break;
    }
    checkRoundTrip(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    CollectionListFile file = CollectionListFile::fromBytes(bytes);
    check(file.lines() == splitTextFileLines(bytes));
    checkRoundTrip(file);
    const CollectionListFile again = CollectionListFile::fromBytes(file.toBytes());
    check(again.lines() == file.lines());
    check(again.toBytes() == file.toBytes());
    check(again.groups() == file.groups());

    std::minstd_rand rng(uint32_t(qHash(bytes)) | 1u);
    for (int i = 0; i < 8; ++i)
        edit(file, rng);
    return 0;
}
