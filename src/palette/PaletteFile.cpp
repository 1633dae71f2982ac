// The palette menu's last two items: the nine slots written to a GIMP palette file, and a
// palette file read into the slots, through the desktop's file dialogs.
#include "palette/PaletteRow.h"

#include "core/AtomicFile.h"
#include "core/GimpPalette.h"
#include "palette/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tintaro;

namespace {
QString paletteFilter() {
    return QStringLiteral("Palettes GIMP (*.gpl)");
}

// The file at Path, at most GimpPaletteMaxBytes of it; empty with Refusal set when it cannot
// be had. A larger file is refused from its size, before anything is read; only plain files
// are opened, so a pipe or a device never holds the window.
QByteArray readPaletteFile(const QString& Path, QString& Refusal) {
    const QFileInfo info(Path);
    if (!info.isFile()) {
        Refusal = QStringLiteral("Fichier illisible");
        return {};
    }
    if (std::size_t(info.size()) > GimpPaletteMaxBytes) {
        Refusal = QStringLiteral("Fichier trop grand pour une palette");
        return {};
    }
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        Refusal = QStringLiteral("Fichier illisible");
        return {};
    }
    // The file may have grown since its size was read.
    QByteArray data = file.read(qint64(GimpPaletteMaxBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        Refusal = QStringLiteral("Fichier illisible");
        return {};
    }
    if (std::size_t(data.size()) > GimpPaletteMaxBytes) {
        Refusal = QStringLiteral("Fichier trop grand pour une palette");
        return {};
    }
    return data;
}
} // namespace

QString PaletteRow::askPaletteFile(FileUse Use, const QString& Title) {
    const auto& answer = Use == FileUse::Save ? m_saveFile : m_openFile;
    if (answer)
        return answer(Title, paletteFilter());
    // The home folder first, then the folder of the last palette file chosen.
    if (m_paletteFolder.isEmpty())
        m_paletteFolder = QDir::homePath();
    const QString path =
        AskFileName(m_window, Use, Title, paletteFilter(), m_paletteFolder, QStringLiteral("gpl"));
    if (!path.isEmpty())
        m_paletteFolder = QFileInfo(path).absolutePath();
    return path;
}

void PaletteRow::mnExportClick() {
    const QString path = askPaletteFile(FileUse::Save, QStringLiteral("Exporter la palette"));
    if (path.isEmpty())
        return;
    const std::string text = GimpPaletteText(m_state.palette.colors, m_state.clipboard,
                                             GimpPaletteNameOf(path.toStdString()));
    if (WriteFileAtomically(QFile::encodeName(path).toStdString(), text, NewFileAccess::Document))
        emit messageShown({});
    else
        emit messageShown(QStringLiteral("Palette non enregistrée"));
}

void PaletteRow::mnImportClick() {
    const QString path = askPaletteFile(FileUse::Open, QStringLiteral("Importer une palette"));
    if (path.isEmpty())
        return;
    QString refusal;
    const QByteArray data = readPaletteFile(path, refusal);
    if (!refusal.isEmpty()) {
        emit messageShown(refusal);
        return;
    }
    const GimpPaletteRead read = ReadGimpPalette(std::string_view(data.constData(), data.size()));
    if (!read.refusal.empty()) {
        emit messageShown(QString::fromStdString(read.refusal));
        return;
    }
    emit paletteRead(read.colors);
}
