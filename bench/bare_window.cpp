// The floor under the whole-program figures: a bare freeglut window of the program's size and
// name on the same OpenGL driver, which only clears itself 30 times a second. Its clear colour
// steps between two greys from frame to frame, so that a watcher sees each frame as the
// program's changing frames are seen. It reads no input but Escape, which ends it.
#include <GL/freeglut.h>

#include <cstdlib>

namespace {

const int framePeriodMs = 33;  // the program's 30 frames a second
int framesDrawn = 0;

void display() {
    const float grey = static_cast<float>(10 + framesDrawn % 2) / 255.0f;
    glClearColor(grey, grey, grey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
    ++framesDrawn;
}

void nextFrame(int) {
    glutPostRedisplay();
    glutTimerFunc(framePeriodMs, nextFrame, 0);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(1024, 650);
    glutCreateWindow("trivolute");
    glutDisplayFunc(display);
    glutKeyboardFunc([](unsigned char key, int, int) {
        if (key == 27) std::exit(0);
    });
    glutTimerFunc(framePeriodMs, nextFrame, 0);
    glutMainLoop();
    return 0;
}
