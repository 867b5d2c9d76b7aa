/*
 * Turns captions into file names that a disk accepts and that differ within one folder. take()
 * cleans the caption through safeStem() and then numbers the name until its case-folded form is
 * not yet in m_taken. A name to be kept back has to be reserved before captions are taken, or a
 * caption can get it first.
 */
#include "exchange/export_names.h"

namespace {

constexpr qsizetype kStemLimit = 100;

bool refused(QChar c)
{
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0))
        return true;
    static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
    return kRefused.contains(c) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool isDeviceName(const QString &stem)
{
    // Windows takes these as devices whatever follows after a dot.
    const QString base = stem.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList kDevices{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL")};
    if (kDevices.contains(base))
        return true;
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
           && base[3] >= QLatin1Char('0') && base[3] <= QLatin1Char('9');
}

} // namespace

QString ExportNames::safeStem(const QString &caption)
{
    QString stem;
    stem.reserve(caption.size());
    for (const QChar c : caption)
        stem += refused(c) ? QLatin1Char('_') : c;
    // Control characters are already "_" here, so this trims and collapses the blanks that are
    // left: "a/b:  c?" becomes "a_b_ c_".
    stem = stem.simplified();
    if (stem.size() > kStemLimit) {
        stem.truncate(kStemLimit);
        // The cut may fall inside a surrogate pair; the lone half is dropped.
        if (stem.back().isHighSurrogate())
            stem.chop(1);
    }
    // Has to follow the cut, which can itself leave a blank or a dot at the end.
    while (!stem.isEmpty() && (stem.back() == QLatin1Char('.') || stem.back() == QLatin1Char(' ')))
        stem.chop(1);
    // A leading dot hides the file; a leading dash reads as an option to the tools people use on it.
    while (!stem.isEmpty() && (stem.front() == QLatin1Char('.') || stem.front() == QLatin1Char('-')))
        stem.remove(0, 1);
    if (stem.isEmpty())
        stem = QStringLiteral("_");
    if (isDeviceName(stem))
        stem.prepend(QLatin1Char('_'));
    return stem;
}

QString ExportNames::take(const QString &caption, const QString &extension)
{
    const QString stem = safeStem(caption);
    QString name = stem + extension;
    // "Plan" and then "plan" give "Plan.html" and "plan (2).html".
    for (int n = 2; m_taken.contains(name.toCaseFolded()); ++n)
        name = stem + QStringLiteral(" (%1)").arg(n) + extension;
    m_taken.insert(name.toCaseFolded());
    return name;
}
