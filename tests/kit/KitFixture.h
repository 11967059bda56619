// The surroundings of a kit test: a connected drawing server (the shell's globals set as the
// shell sets them), a blank drawing to draw into, the server's call journal read as a short
// trace, and templates to open sheets from.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "server/Inspect.h"
#include "tests/support/DrawingFixture.h"

namespace kittest {

using inspect::EntityInfo;
using inspect::Kind;

class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    testsupport::DrawingSession& Session() { return *session_; }
    const std::filesystem::path& Folder() const { return session_->Folder(); }
    std::size_t MessageCount() const { return session_->MessageCount(); }
    std::vector<std::string> MessageTexts();

    // A blank drawing added through the server, its model space ready for the kit.
    IAcadModelSpacePtr* BlankModelSpace();
    // The entities of the blank drawing, of one kind, in drawing order.
    std::vector<EntityInfo> Drawn(Kind kind) const;
    std::vector<EntityInfo> DrawnAll() const;

    // The calls journalled since the last ClearJournal, as member names separated by blanks,
    // every wait (get_IsQuiescent) written "W": "W AddMText W put_color ...".
    static std::string Trace();
    // The records themselves.
    static std::vector<std::string> Calls();

    // The installation's templates folder (the source tree's templates/), with a trailing "/".
    std::string TemplatesFolder();

private:
    std::unique_ptr<testsupport::DrawingSession> session_;
    IAcadDocumentPtr blank_;
    IAcadModelSpacePtr blankModelSpace_;
};

// The entity behind a holder.
template <class I>
EntityInfo Info(const ComPtr<I>& holder) {
    auto info = inspect::EntityOf(holder.get());
    EXPECT_TRUE(info.has_value());
    return info.value_or(EntityInfo{});
}

// The middle of an MText's rectangle on the sheet.
inspect::Point TextMiddle(const EntityInfo& text);

std::string ReadFile(const std::filesystem::path& file);

}  // namespace kittest
