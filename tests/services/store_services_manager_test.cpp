// The in-app review routine: the store's review when it can be had, the
// store page when either step fails.
#include "services/store_services_manager.h"

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/settings.h"
#include "services/local_in_app_review_client.h"

namespace Vandelorp::StoreServices {
namespace {

TEST(StoreServicesManagerTest, TheReviewOrTheStorePage) {
    struct Case {
        const char* setting;  // store.inAppReview (empty: not set)
        int shown;
        int storePages;
    };
    const Case cases[] = {{"", 0, 1}, {"unavailable", 0, 1}, {"shown", 1, 0}, {"launchFails", 0, 1}};
    Utils::Log::SetQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Utils::Settings settings;
        if (*c.setting) settings.Set("store.inAppReview", c.setting);
        LocalInAppReviewClient client(settings);
        StoreServicesManager manager;
        int storePages = 0;
        manager.Init({&client, [&] { ++storePages; }});
        manager.ShowAndroidInAppReviewDialog();
        manager.ShowAndroidInAppReviewDialog();  // a second tap while it runs starts nothing
        EXPECT_TRUE(manager.IsReviewRunning());
        for (int frame = 0; frame < 5; ++frame) client.Update();
        EXPECT_FALSE(manager.IsReviewRunning());
        EXPECT_EQ(client.GetRequestCount(), 1);
        EXPECT_EQ(client.GetShownCount(), c.shown);
        EXPECT_EQ(storePages, c.storePages);
        EXPECT_EQ(manager.GetStorePageFallbackCount(), c.storePages);
    }
    // Without a review client the store page opens at once.
    StoreServicesManager bare;
    int storePages = 0;
    bare.Init({nullptr, [&] { ++storePages; }});
    bare.ShowAndroidInAppReviewDialog();
    EXPECT_EQ(storePages, 1);
    Utils::Log::SetQuiet(false);
}

}  // namespace
}  // namespace Vandelorp::StoreServices
