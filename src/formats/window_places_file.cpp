/*
 * Converts between a map of window positions and its text form, one bar-separated line per name.
 * Reading drops a line that fails a check and goes on with the next, so a bad line costs only its
 * own entry.
 */
#include "formats/window_places_file.h"

#include "formats/decimal_text.h"
#include "formats/field.h"
#include "formats/text_file_lines.h"

#include <climits>

namespace {

const QChar kBar(QLatin1Char('|'));

} // namespace

QMap<QString, QPoint> readWindowPlaces(const QByteArray &bytes)
{
    QMap<QString, QPoint> places;
    for (const QString &line : splitTextFileLines(bytes)) {
        // The third bar is required: "main|10|20" has only two and is passed by.
        if (line.count(kBar) < 3)
            continue;
        const QString name = getField(line, kBar, 1);
        // Screens left of or above the first one have negative coordinates.
        const auto left = decimalValue(getField(line, kBar, 2), INT_MIN / 2, INT_MAX / 2);
        const auto top = decimalValue(getField(line, kBar, 3), INT_MIN / 2, INT_MAX / 2);
        // A name met twice keeps the position of its later line.
        if (!name.isEmpty() && left && top)
            places.insert(name, QPoint(int(*left), int(*top)));
    }
    return places;
}

QByteArray windowPlacesBytes(const QMap<QString, QPoint> &places)
{
    QStringList lines;
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        lines << it.key() + kBar + QString::number(it.value().x()) + kBar + QString::number(it.value().y()) + kBar;
    }
    return joinTextFileLines(lines);
}
