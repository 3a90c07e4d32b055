/*
 * Renders a 3D scene to a QImage with no window. EglPixelBuffer sets up an EGL display, a desktop
 * OpenGL context and a pixel-buffer surface, and makes them current. SceneRendererGL draws into
 * it, and glReadPixels copies the result out. The buffer lives in an inner block, so the GL
 * context is torn down before the image is flipped to top-down rows and labels are painted on it
 * with QPainter.
 */
#include "render/OffscreenScene3D.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <QPainter>

#include "render/SceneGL.h"

namespace render {

namespace {

// Owns an EGL display, context and pixel buffer; current while it lives.
class EglPixelBuffer {
public:
    // Tries the surfaceless display of the EGL extension first and falls back to the default
    // display. Each failure writes `error` and returns with m_current false.
    EglPixelBuffer(QSize size, std::string& error) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            m_display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY)
            m_display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0, minor = 0;
        // Resets the display on a failed initialize, so the destructor skips eglTerminate.
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, &major, &minor)) {
            error = "no EGL display";
            m_display = EGL_NO_DISPLAY;
            return;
        }
        if (!eglBindAPI(EGL_OPENGL_API)) {
            error = "EGL offers no desktop OpenGL";
            return;
        }
        EGLConfig config = nullptr;
        EGLint found = 0;
        // Asks for 4x multisampling first, then for none.
        for (EGLint samples : {4, 0}) {
            const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                         EGL_PBUFFER_BIT,
                                         EGL_RENDERABLE_TYPE,
                                         EGL_OPENGL_BIT,
                                         EGL_RED_SIZE,
                                         8,
                                         EGL_GREEN_SIZE,
                                         8,
                                         EGL_BLUE_SIZE,
                                         8,
                                         EGL_ALPHA_SIZE,
                                         8,
                                         EGL_DEPTH_SIZE,
                                         24,
                                         EGL_SAMPLE_BUFFERS,
                                         samples > 0 ? 1 : 0,
                                         EGL_SAMPLES,
                                         samples,
                                         EGL_NONE};
            if (eglChooseConfig(m_display, attributes, &config, 1, &found) && found > 0)
                break;
        }
        if (found == 0) {
            error = "no EGL configuration for an OpenGL pixel buffer";
            return;
        }
        // The default context of desktop OpenGL keeps the fixed-function pipeline.
        m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, nullptr);
        const EGLint surfaceAttributes[] = {EGL_WIDTH, size.width(), EGL_HEIGHT, size.height(),
                                            EGL_NONE};
        // The surface is only made when a context exists; either failure ends in the same error.
        if (m_context != EGL_NO_CONTEXT)
            m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttributes);
        if (m_context == EGL_NO_CONTEXT || m_surface == EGL_NO_SURFACE ||
            !eglMakeCurrent(m_display, m_surface, m_surface, m_context)) {
            error = "could not make an OpenGL context current (EGL error " +
                    std::to_string(eglGetError()) + ")";
            return;
        }
        m_current = true;
    }
    ~EglPixelBuffer() {
        if (m_display == EGL_NO_DISPLAY)
            return;
        // Releases the current context before destroying the surface and context.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_surface != EGL_NO_SURFACE)
            eglDestroySurface(m_display, m_surface);
        if (m_context != EGL_NO_CONTEXT)
            eglDestroyContext(m_display, m_context);
        eglTerminate(m_display);
    }
    EglPixelBuffer(const EglPixelBuffer&) = delete;
    EglPixelBuffer& operator=(const EglPixelBuffer&) = delete;

    bool Current() const { return m_current; }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLSurface m_surface = EGL_NO_SURFACE;
    bool m_current = false;
};

}  // namespace

QImage RenderScene3DImage(const Scene3D& scene, const Camera3D& camera, QSize size,
                          std::string& error) {
    // Rejected before any EGL call, since a pixel buffer needs a positive size.
    if (size.isEmpty()) {
        error = "empty picture size";
        return {};
    }
    // RGBA8888 matches GL_RGBA with GL_UNSIGNED_BYTE byte for byte. With 4 bytes a pixel, rows
    // have no padding, which suits the pack alignment of 4.
    QImage image(size, QImage::Format_RGBA8888);
    {
        EglPixelBuffer buffer(size, error);
        if (!buffer.Current())
            return {};
        SceneRendererGL renderer;
        renderer.SetViewport(camera, size);
        renderer.Render(scene, camera);
        // Waits for rendering to finish before the pixels are read.
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        // Frees GL resources while the context is still current, before the buffer's destructor
        // runs at the end of the block.
        renderer.Release();
    }
    // OpenGL's rows run from the bottom up.
    image = image.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Labels are painted after the flip, in the image's top-down coordinates.
    DrawLabels3D(painter, scene, camera, size);
    return image;
}

}  // namespace render
