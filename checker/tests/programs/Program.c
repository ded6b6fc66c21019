/* A stand-in for a program of a player's game folder: the checker reads such
   files' bytes only, so it needs nothing but their version resource, and for
   Steam's TESV.exe the section its DRM adds. */
#ifdef STEAM_BIND
__attribute__((section(".bind"), used)) static const char steamBind[16] = "Steam DRM";
#endif

int main(void)
{
    return 0;
}
