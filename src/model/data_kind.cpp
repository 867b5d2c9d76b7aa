/*
 * Maps data kinds to codes and icons and back through one small table searched from the top, so a
 * new kind needs a row there. Failed lookups give an empty code, None or the subsection icon.
 */
#include "model/data_kind.h"

#include <array>

namespace {

struct KindEntry {
    DataKind kind;
    const char *code;
    int icon;
};

constexpr std::array kKinds{
    KindEntry{DataKind::PlainText, "MS", IconPlainText},
    KindEntry{DataKind::FormattedText, "MR", IconFormattedText},
    KindEntry{DataKind::Images, "IM", IconImages},
};

const KindEntry *find(DataKind kind)
{
    for (const KindEntry &e : kKinds) {
        if (e.kind == kind)
            return &e;
    }
    return nullptr;
}

} // namespace

QString dataKindCode(DataKind kind)
{
    const KindEntry *e = find(kind);
    return e ? QString::fromLatin1(e->code) : QString();
}

DataKind dataKindFromCode(QStringView code)
{
    for (const KindEntry &e : kKinds) {
        if (code == QLatin1String(e.code))
            return e.kind;
    }
    return DataKind::None;
}

int dataKindIcon(DataKind kind)
{
    const KindEntry *e = find(kind);
    return e ? e->icon : IconSubsection;
}

qint64 dataFileSizeLimit(DataKind kind)
{
    constexpr qint64 kMiB = qint64(1) << 20;
    // Only pictures get the larger limit; None falls under the text limit of 536870912 bytes.
    return kind == DataKind::Images ? 1024 * kMiB : 512 * kMiB;
}
