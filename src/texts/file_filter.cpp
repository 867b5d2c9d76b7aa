/*
 * Joins two pairs with bars: patterns "*.png" give "kind|*.png|all|*.*", with the names
 * translated.
 */
#include "texts/file_filter.h"

QString fileFilter(Txt kind, const QString &patterns)
{
    const QLatin1Char bar('|');
    return tx(kind) + bar + patterns + bar + tx(Txt::filter_all_files) + bar + QStringLiteral("*.*");
}
