// JavaScript that SDL2's own browser code calls without declaring it: pulled into
// the build through this one entry (DEFAULT_LIBRARY_FUNCS_TO_INCLUDE).
mergeInto(LibraryManager.library, {
  tl_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  tl_sdl_needs: function () {},
});
