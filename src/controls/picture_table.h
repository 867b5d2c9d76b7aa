#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

// The named pictures embedded in the program. Names are compared without regard to the case of
// the Latin letters, so "BGR_SET" finds bgr_set.
class PictureTable {
public:
    static PictureTable &instance();

    bool contains(const QString &name) const;
    // A null pixmap when the name is unknown.
    QPixmap pixmap(const QString &name) const;
    QStringList names() const;

private:
    PictureTable();
    // The resource path of a name, empty when there is none.
    QString pathOf(const QString &name) const;

    mutable QHash<QString, QString> m_paths; // lower-case name -> resource path, once listed
    mutable bool m_listed = false;
};

// A new picture from the table; a missing name is reported with "Not found-" and the name.
QPixmap loadTablePicture(const QString &name);
