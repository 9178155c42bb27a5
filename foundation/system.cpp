/*
 * One impl serves both as the cSystem returned by Instance and Create and as a configuration
 * observer. Its constructor reads the configuration at once. Each OnConfigLoaded reads the
 * "System" and "Info" sections again, passing every current value as the default, so a key absent
 * from the load keeps its value.
 */
#include "foundation/system.h"

#include "foundation/config.h"

#include <algorithm>
#include <string>

class cSystem::impl : public cConfigObserver, public cSystem {
public:
    impl() { OnConfigLoaded(); }

    const char* GetProductID() override { return productId.c_str(); }
    const char* GetStartupScript() override { return startupScript.c_str(); }
    int GetScreenSizeW() override { return screenWidth; }
    int GetScreenSizeH() override { return screenHeight; }
    bool GetEnableMMX() override { return enableMMX; }
    const char* GetName() override { return name.c_str(); }
    const char* GetVendor() override { return vendor.c_str(); }
    const char* GetVersion() override { return version.c_str(); }
    const char* GetRelease() override { return release.c_str(); }

    void OnConfigLoaded() override
    {
        cConfigData section;
        cConfigLoader::Instance().GetSection("System", section);
        productId = section.GetString("ProductID", productId.c_str());
        startupScript = section.GetString("StartupScript", startupScript.c_str());
        // Out-of-range sizes are held, not refused: ScreenSizeW 0 becomes 1 and 10000 becomes
        // 8192.
        screenWidth = std::clamp(section.GetInt("ScreenSizeW", screenWidth), 1, kMaxScreenSize);
        screenHeight = std::clamp(section.GetInt("ScreenSizeH", screenHeight), 1, kMaxScreenSize);
        // Any nonzero number turns it on; the current flag goes in as 1 or 0.
        enableMMX = section.GetInt("EnableMMX", enableMMX ? 1 : 0) != 0;
        cConfigLoader::Instance().GetSection("Info", section);
        name = section.GetString("Name", name.c_str());
        vendor = section.GetString("Vendor", vendor.c_str());
        version = section.GetString("Version", version.c_str());
        release = section.GetString("Release", release.c_str());
    }

private:
    std::string productId = "ZEMBRAK";
    std::string startupScript = "_start.txt";
    int screenWidth = 800;
    int screenHeight = 600;
    bool enableMMX = true;
    std::string name;
    std::string vendor;
    std::string version;
    std::string release;
};

cSystem& cSystem::Instance()
{
    // Built on the first call, after which every call returns the same object; Create makes a
    // fresh one each time.
    static impl instance;
    return instance;
}

std::unique_ptr<cSystem> cSystem::Create()
{
    return std::make_unique<impl>();
}
