/*
 * Builds lists of document names from tx(), the text in use, and texts::defaultText(), the
 * built-in one, and converts the description's name between its stored and shown forms.
 */
#include "model/help_file_names.h"

#include "texts/texts.h"

namespace {

QStringList ownThenBuiltIn(Txt role)
{
    QStringList names{tx(role)};
    const QString builtIn = texts::defaultText(role);
    if (!names.contains(builtIn))
        names << builtIn;
    // A text may be empty; dropping it here keeps a blank file name out of the list.
    names.removeAll(QString());
    return names;
}

} // namespace

QStringList shortHelpNames() { return ownThenBuiltIn(Txt::short_help_file); }

QStringList descriptionNames(const QString &namePdf)
{
    if (namePdf.isEmpty())
        return {};
    if (namePdf == texts::defaultText(Txt::description_file))
        return ownThenBuiltIn(Txt::description_file);
    return {namePdf};
}

QString shownDescriptionName(const QString &namePdf)
{
    return namePdf == texts::defaultText(Txt::description_file) ? tx(Txt::description_file) : namePdf;
}

QString storedDescriptionName(const QString &shown)
{
    return shown == tx(Txt::description_file) ? texts::defaultText(Txt::description_file) : shown;
}
