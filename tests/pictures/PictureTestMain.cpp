// The picture tests run inside one Qt application, as the program does.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Application->Initialize(argc, argv);
    Application->SetTitle("Квелмар \"Велтор\"");
    const int result = RUN_ALL_TESTS();
    Application->Finalize();
    return result;
}
