// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// A platform plugin that Qt finds and cannot load: it needs a library (MissingLibrary.cpp)
// that lies where the dynamic loader never looks, as Qt's X platform plugin does when one of
// the libraries it needs is not installed, or when the address space has no room left to map
// one in. Qt reads its name, "unloadable", from the file without loading it.
#include <QObject>

int MissingLibraryValue();

class TUnloadablePlatform : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                          "UnloadablePlatform.json")
public:
    int Value() const;
};

int TUnloadablePlatform::Value() const {
    return MissingLibraryValue();
}

#include "UnloadablePlatform.moc"
