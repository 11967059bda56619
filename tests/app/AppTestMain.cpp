// The window tests run inside one Qt application, as the program does.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
    // No screen is needed, also when the build lists the cases.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Application->Initialize(argc, argv);
    Application->SetTitle("Квелмар \"Велтор\"");
    const int result = RUN_ALL_TESTS();
    Application->Finalize();
    return result;
}
